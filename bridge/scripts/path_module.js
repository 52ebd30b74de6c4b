// The host's path separator and path-list delimiter.
Object.defineProperty(window.__VELMO_INTERNALS__.plugins, 'path', {
  value: {
    sep: __TEMPLATE_sep__,
    delimiter: __TEMPLATE_delimiter__,
  },
});
