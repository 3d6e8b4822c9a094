export { AccountsSection } from "./AccountsSection";
export { ReadOnlyPanel } from "./ReadOnlyPanel";
