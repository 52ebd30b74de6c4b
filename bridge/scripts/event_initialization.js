// The dispatch function that event delivery scripts call: runs the callback of each listener
// named in `ids` that this document still has, with the event's `id` set to that listener.
Object.defineProperty(window, '__internal_unstable_listeners_function_id__', {
  value: (eventData, ids) => {
    const registry = window.__internal_unstable_listeners_object_id__;
    const listeners = (registry && registry[eventData.event]) || Object.create(null);
    for (const id of ids) {
      const listener = listeners[id];
      if (listener) {
        eventData.id = id;
        window.__VELMO_INTERNALS__.runCallback(listener.handlerId, eventData);
      }
    }
  },
});
