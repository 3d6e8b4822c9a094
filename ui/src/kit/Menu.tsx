import type { LucideIcon } from "lucide-react";
import type { KeyboardEvent } from "react";
import { classes } from "./classes";
import { cycleFocus } from "./focus";
import styles from "./Menu.module.css";
import { Popover, type PopoverProps } from "./Popover";
import { shortcutText } from "./shortcuts";

interface MenuAction {
  label: string;
  icon?: LucideIcon;
  shortcut?: string;
  /** The tooltip, which is where a disabled item gives its reason. */
  hint?: string;
  danger?: boolean;
  disabled?: boolean;
  onSelect: () => void;
}

export type MenuItem = MenuAction | "separator";

function moveWithKeys(event: KeyboardEvent<HTMLElement>) {
  if (!["ArrowDown", "ArrowUp", "Tab"].includes(event.key)) return;
  event.preventDefault();
  cycleFocus(event.currentTarget, event.key === "ArrowUp" || event.shiftKey ? -1 : 1);
}

function MenuButton({ action, onClose }: { action: MenuAction; onClose: () => void }) {
  const { label, icon: Icon, shortcut, hint, danger, disabled, onSelect } = action;
  const select = () => {
    onSelect();
    onClose();
  };
  return (
    <button
      type="button"
      role="menuitem"
      className={classes(styles.item, danger && styles.danger)}
      title={hint}
      disabled={disabled}
      onPointerMove={(event) => event.currentTarget.focus()}
      onClick={select}
    >
      {Icon && <Icon size="1rem" strokeWidth={1.9} />}
      <span className={styles.label}>{label}</span>
      {shortcut && <kbd className={styles.shortcut}>{shortcutText(shortcut)}</kbd>}
    </button>
  );
}

/** A context menu at a point, open as long as it is rendered. */
export function Menu({ items, ...popover }: PopoverProps & { items: readonly MenuItem[] }) {
  return (
    <Popover role="menu" className={styles.menu} onKeyDown={moveWithKeys} {...popover}>
      {items.map((item, index) =>
        item === "separator" ? (
          <hr key={index} className={styles.separator} />
        ) : (
          <MenuButton key={index} action={item} onClose={popover.onClose} />
        ),
      )}
    </Popover>
  );
}
