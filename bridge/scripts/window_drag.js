// Drag regions: pressing on an element marked with data-velmo-drag-region moves the window, a
// double press toggles maximise.
(function () {
  const osName = __TEMPLATE_os_name__;
  const dragAttribute = 'data-velmo-drag-region';

  // Where the second press of a double click went down (macos only).
  let pressX = 0;
  let pressY = 0;

  function isDragRegion(target) {
    if (!(target instanceof Element)) return false;
    const value = target.getAttribute(dragAttribute);
    return value !== null && value !== 'false';
  }

  function invokeWindowCommand(command) {
    window.__VELMO_INTERNALS__.invoke('plugin:window|' + command);
  }

  document.addEventListener('mousedown', (event) => {
    if (!isDragRegion(event.target) || event.button !== 0) return;
    if (event.detail !== 1 && event.detail !== 2) return;
    if (osName === 'macos' && event.detail === 2) {
      pressX = event.clientX;
      pressY = event.clientY;
      return;
    }
    event.preventDefault();
    event.stopImmediatePropagation();
    invokeWindowCommand(event.detail === 2 ? 'internal_toggle_maximize' : 'start_dragging');
  });

  // On macos the maximise toggle waits for the release, and moving in between cancels it.
  if (osName === 'macos') {
    document.addEventListener('mouseup', (event) => {
      if (!isDragRegion(event.target) || event.button !== 0 || event.detail !== 2) return;
      if (event.clientX === pressX && event.clientY === pressY) {
        invokeWindowCommand('internal_toggle_maximize');
      }
    });
  }
})();
