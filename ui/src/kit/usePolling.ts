import { useEffect, useEffectEvent } from "react";

/** Runs `task` at once and then at each interval while the component is shown; a new `restartKey` starts over. */
export function usePolling(task: () => void, intervalMs: number, restartKey?: unknown): void {
  const poll = useEffectEvent(task);
  useEffect(() => {
    poll();
    const timer = setInterval(() => poll(), intervalMs);
    return () => clearInterval(timer);
  }, [intervalMs, restartKey]);
}
