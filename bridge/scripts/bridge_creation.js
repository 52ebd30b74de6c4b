// The bridge global; later start-up scripts add their members to it.
Object.defineProperty(window, 'isVelmo', { value: true });
if (window.__VELMO_INTERNALS__ === undefined) {
  Object.defineProperty(window, '__VELMO_INTERNALS__', { value: { plugins: {} } });
}
