// Zoom hot keys: modifier with "-", "=" / "+" or "0", and control with the wheel.
(function () {
  const osName = __TEMPLATE_os_name__;
  const minimumLevel = 0.2;
  const maximumLevel = 10;
  const step = 0.2;
  let zoomLevel = 1;

  function setZoom(level) {
    zoomLevel = Math.min(Math.max(level, minimumLevel), maximumLevel);
    window.__VELMO_INTERNALS__.invoke('plugin:webview|set_webview_zoom', { value: zoomLevel });
  }

  window.addEventListener('keydown', (event) => {
    const modifierHeld = osName === 'macos' ? event.metaKey : event.ctrlKey;
    if (!modifierHeld) return;
    switch (event.key) {
      case '-':
        setZoom(zoomLevel - step);
        break;
      case '=':
      case '+':
        setZoom(zoomLevel + step);
        break;
      case '0':
        setZoom(1);
        break;
      default:
        break;
    }
  });

  window.addEventListener(
    'mousewheel',
    (event) => {
      if (!event.ctrlKey) return;
      event.preventDefault();
      setZoom(event.deltaY < 0 ? zoomLevel + step : zoomLevel - step);
    },
    { passive: false }
  );
})();
