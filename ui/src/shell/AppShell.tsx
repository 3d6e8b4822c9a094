import { openComposeWindow } from "../bridge";
import { ConfirmDialog, Toast, useKeyDown, useStore } from "../kit";
import { startMail } from "../mail";
import { followRuleJob } from "../rules";
import { currentView, discardUnsavedChanges, guardedAction, loadAccounts, showView, startMailWatch } from "../state";
import styles from "./AppShell.module.css";
import { Rail } from "./Rail";
import { VIEW_COMPONENTS, VIEW_ENTRIES } from "./views";

/** Starts what lasts as long as the main window. It runs before the first render, so that the core works meanwhile. */
export function startShell(): void {
  startMail();
  followRuleJob();
  startMailWatch();
  loadAccounts();
}

function shortcutAction({ key, code }: KeyboardEvent): (() => void) | undefined {
  if (key.toLowerCase() === "n") return openComposeWindow;
  if (key === ",") return () => showView("settings");
  // The digit row of a French keyboard gives digits only with Shift.
  const entry = VIEW_ENTRIES.find((_, digit) => key === String(digit) || code === `Digit${digit}`);
  return entry && (() => showView(entry.id));
}

function runShortcut(event: KeyboardEvent): void {
  const action = (event.ctrlKey || event.metaKey) && !event.altKey && shortcutAction(event);
  if (!action) return;
  event.preventDefault();
  if (!event.repeat) action();
}

function UnsavedChangesDialog() {
  if (!useStore(guardedAction)) return null;
  return (
    <ConfirmDialog
      title="Quitter sans enregistrer ?"
      confirmLabel="Quitter sans enregistrer"
      onConfirm={discardUnsavedChanges}
      onCancel={() => guardedAction.set(null)}
    >
      <p>Vos modifications en cours seront perdues.</p>
    </ConfirmDialog>
  );
}

/** The main window: the rail, and the chosen view beside it. */
export function AppShell() {
  const View = VIEW_COMPONENTS[useStore(currentView)];
  useKeyDown(runShortcut);
  return (
    <div className={styles.shell}>
      <div className={styles.titleBar} data-drag-region />
      <Rail />
      <main className={styles.view}>
        <View />
      </main>
      <UnsavedChangesDialog />
      <Toast />
    </div>
  );
}
