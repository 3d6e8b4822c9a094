import { useSyncExternalStore } from "react";
import { readSetting, writeSetting } from "../bridge";

export interface ReadableStore<Value> {
  get: () => Value;
  /** Calls `listener` after each change, until the returned function is called. */
  subscribe: (listener: () => void) => () => void;
}

/** A value that lives outside components. It is replaced, never changed in place. */
export interface Store<Value> extends ReadableStore<Value> {
  set: (value: Value) => void;
  update: (change: (value: Value) => Value) => void;
}

export function createStore<Value>(initial: Value): Store<Value> {
  let value = initial;
  const listeners = new Set<() => void>();
  const set = (next: Value) => {
    if (Object.is(next, value)) return;
    value = next;
    for (const listener of [...listeners]) listener();
  };
  return {
    get: () => value,
    set,
    update: (change) => set(change(value)),
    subscribe: (listener) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
}

/** A store kept as the preference `name`. `normalise` gets whatever was stored, or undefined. */
export function settingStore<Value>(name: string, normalise: (stored: unknown) => Value): Store<Value> {
  const store = createStore(normalise(readSetting<unknown>(name, undefined)));
  const save = () => writeSetting(name, store.get());
  save();
  store.subscribe(save);
  return store;
}

/** The store's value, or a piece of it. While the store is unchanged, `select` must return the very same piece. */
export function useStore<Value>(store: ReadableStore<Value>): Value;
export function useStore<Value, Piece>(store: ReadableStore<Value>, select: (value: Value) => Piece): Piece;
export function useStore<Value>(store: ReadableStore<Value>, select?: (value: Value) => unknown): unknown {
  return useSyncExternalStore(store.subscribe, () => (select ? select(store.get()) : store.get()));
}
