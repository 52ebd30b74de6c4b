// The bridge's pattern, frozen all the way down so that no page script can change it.
(function () {
  function deepFreeze(object) {
    for (const name of Object.getOwnPropertyNames(object)) {
      const value = object[name];
      if (value !== null && typeof value === 'object') deepFreeze(value);
    }
    return Object.freeze(object);
  }

  Object.defineProperty(window.__VELMO_INTERNALS__, '__VELMO_PATTERN__', {
    value: deepFreeze(__TEMPLATE_pattern__),
  });
})();
