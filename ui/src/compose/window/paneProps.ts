import type { Composition } from "../session/Composition";
import type { ComposeState } from "../session/state";

/** What each piece of the window is given: the state to draw, and where to take the user's actions. */
export interface PaneProps {
  composition: Composition;
  state: ComposeState;
}
