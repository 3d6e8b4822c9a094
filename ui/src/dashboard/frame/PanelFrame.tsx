import { ArrowUpRight, CalendarDays, type LucideIcon, Mail, Maximize2, Minimize2, Users } from "lucide-react";
import type { KeyboardEvent, ReactNode } from "react";
import { IconButton } from "../../kit";
import { panelsMemory } from "../memory";
import { type Arrangement, type PanelId, panelShape } from "./layout";
import styles from "./PanelFrame.module.css";

export const PANELS: Record<PanelId, { title: string; icon: LucideIcon }> = {
  messages: { title: "Messages", icon: Mail },
  agenda: { title: "Agenda", icon: CalendarDays },
  contacts: { title: "Contacts", icon: Users },
};

export interface PanelProps {
  arrangement: Arrangement;
}

interface PanelFrameProps extends PanelProps {
  id: PanelId;
  count: string;
  /** An icon button of the panel's own, before those of the frame. */
  headerTool?: ReactNode;
  tools: ReactNode;
  onOpenView: () => void;
  /** Escape, pressed in the panel outside a search field. */
  onEscape: () => void;
  children: ReactNode;
}

function maximiseAction(id: PanelId, maximised: PanelId | null) {
  return {
    label: maximised === id ? "Restaurer la disposition" : `Agrandir le panneau ${PANELS[id].title}`,
    onClick: () => panelsMemory.change({ maximised: maximised === id ? null : id }),
  };
}

function Strip({ id, count }: { id: PanelId; count: string }) {
  const { title, icon: Icon } = PANELS[id];
  const { label, onClick } = maximiseAction(id, null);
  return (
    <button type="button" className={styles.strip} title={label} aria-label={label} onClick={onClick}>
      <Icon size="1.07rem" strokeWidth={1.9} />
      <strong>{title}</strong>
      <span className={styles.count}>{count}</span>
    </button>
  );
}

function Header({ id, count, arrangement: { wide, maximised }, headerTool, onOpenView }: PanelFrameProps) {
  const { title } = PANELS[id];
  const active = maximised === id;
  return (
    <header className={styles.header} data-drag-region>
      <div className={styles.heading} data-drag-region>
        <h2 className={styles.title} data-drag-region>
          {title}
        </h2>
        <span className={styles.count} data-drag-region>
          {count}
        </span>
      </div>
      {headerTool}
      {wide && (
        <IconButton small icon={active ? Minimize2 : Maximize2} active={active} {...maximiseAction(id, maximised)} />
      )}
      <IconButton small icon={ArrowUpRight} label={`Ouvrir dans ${title}`} onClick={onOpenView} />
    </header>
  );
}

/** The header, tool bar and body of a panel. Reduced to a strip, it keeps them alive out of sight. */
export function PanelFrame(props: PanelFrameProps) {
  const { id, count, arrangement, tools, onEscape, children } = props;
  const shape = panelShape(id, arrangement);
  const handleEscape = ({ key, target }: KeyboardEvent) => {
    if (key === "Escape" && target instanceof Element && !target.matches("[type=search]")) onEscape();
  };
  return (
    <section className={styles.panel} aria-label={PANELS[id].title} data-shape={shape} onKeyDown={handleEscape}>
      {shape !== "open" && shape !== "hidden" && <Strip id={id} count={count} />}
      <div className={styles.content}>
        <Header {...props} />
        <div className={styles.tools}>{tools}</div>
        {children}
      </div>
    </section>
  );
}
