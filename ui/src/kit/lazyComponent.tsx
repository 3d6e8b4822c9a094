import { type ComponentType, useEffect } from "react";
import { errorText, journalError } from "../bridge";
import { createStore, useStore } from "./store";

/** A component whose code is fetched when first shown. React's own `lazy` would hold it back for 300 ms. */
export function lazyComponent<Props extends object>(load: () => Promise<ComponentType<Props>>): ComponentType<Props> {
  const loaded = createStore<ComponentType<Props> | null>(null);
  return function Lazy(props) {
    const Component = useStore(loaded);
    useEffect(() => {
      load().then(loaded.set, (error) => journalError("interface", errorText(error)));
    }, []);
    return Component && <Component {...props} />;
  };
}
