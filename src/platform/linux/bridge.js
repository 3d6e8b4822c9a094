// The page's side of the host, injected into the top frame of every window before any other script.
// Calls leave as POST requests on the "ipc:" scheme; events and progress come back through `receive`.
function installBridge(label) {
  "use strict";

  /** Event name → its handlers. */
  const listeners = new Map();
  /** Channel id → its handler, while the call that carries the channel runs. */
  const openChannels = new Map();

  class Channel {
    // Random, so that a call made before a reload cannot reach a channel made after it.
    id = crypto.randomUUID();

    constructor(onMessage) {
      this.onMessage = onMessage;
    }

    toJSON() {
      return this.id;
    }
  }

  // The body must be a text: a Blob crashes the web view's host.
  const request = (address, body) => fetch(address, { method: "POST", body });

  // A lone surrogate, half of an emoji that was cut in two, has no UTF-8 form and would fail the whole call.
  const wellFormed = (_key, value) => (typeof value === "string" ? value.toWellFormed() : value);

  async function invoke(command, args = {}) {
    const channels = Object.values(args ?? {}).filter((value) => value instanceof Channel);
    for (const channel of channels) openChannels.set(channel.id, channel.onMessage);
    try {
      const response = await request(`ipc://command/${encodeURIComponent(command)}`, JSON.stringify(args, wellFormed));
      const value = await response.json();
      if (!response.ok) throw value;
      return value;
    } finally {
      for (const channel of channels) openChannels.delete(channel.id);
    }
  }

  async function listen(event, handler) {
    const listener = (payload) => handler(payload);
    const handlers = listeners.get(event) ?? new Set();
    listeners.set(event, handlers.add(listener));
    try {
      await invoke("plugin:event|listen", { event });
    } catch (error) {
      handlers.delete(listener);
      throw error;
    }
    return () => {
      if (handlers.delete(listener)) invoke("plugin:event|unlisten", { event }).catch(reportError);
    };
  }

  function droppedFile({ name, type, size, data }) {
    if (data !== null) return new File([Uint8Array.fromBase64(data)], name, { type });
    // It shows with its size, and fails when it is read.
    return Object.defineProperties(new File([], name, { type }), {
      size: { value: size },
      arrayBuffer: { value: () => Promise.reject(new Error()) },
    });
  }

  /** The web view keeps dragged files from the page: the host's events stand in for its own. */
  function dispatchDrag(name, files) {
    const dataTransfer = { types: ["Files"], files: files.map(droppedFile) };
    document.body.dispatchEvent(Object.assign(new Event(name, { bubbles: true }), { dataTransfer }));
  }

  function receive(kind, name, json) {
    if (kind === "drag") return dispatchDrag(name, JSON.parse(json));
    const handlers = kind === "event" ? [...(listeners.get(name) ?? [])] : [openChannels.get(JSON.parse(name))];
    for (const handler of handlers) {
      try {
        handler?.(JSON.parse(json));
      } catch (error) {
        reportError(error);
      }
    }
  }

  addEventListener("mousedown", (event) => {
    if (event.button !== 0 || !event.target.hasAttribute?.("data-drag-region")) return;
    event.preventDefault();
    const command = event.detail === 2 ? "internal_toggle_maximize" : "start_dragging";
    invoke(`plugin:window|${command}`).catch(reportError);
  });

  Object.defineProperty(window, "__VELMOR_HOST__", {
    value: Object.freeze({
      label,
      invoke,
      listen,
      receive,
      channel: (onMessage) => new Channel(onMessage),
      emit: async (event, payload = null) => void (await invoke("plugin:event|emit", { event, payload })),
      loadAsset: async (path) => (await request(`ipc://asset${path}`, "")).arrayBuffer(),
    }),
  });
}
