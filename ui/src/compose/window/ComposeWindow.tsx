import { classes, useStore } from "../../kit";
import type { Composition } from "../session/Composition";
import { isEditing } from "../session/state";
import { Attachments } from "./Attachments";
import { Body } from "./Body";
import { ComposeActions } from "./ComposeActions";
import styles from "./ComposeWindow.module.css";
import { Footer } from "./Footer";
import { HeaderFields } from "./HeaderFields";
import { SaveQuestion } from "./SaveQuestion";
import { StatusLines } from "./StatusLines";
import { TitleBar } from "./TitleBar";
import { useFileDrop } from "./useFileDrop";
import { useWindowControls } from "./useWindowControls";

export function ComposeWindow({ composition }: { composition: Composition }) {
  const state = useStore(composition.store);
  const pane = { composition, state };
  const dragging = useFileDrop((files) => composition.attach(files));
  useWindowControls(composition);
  return (
    <div className={classes(styles.window, dragging && isEditing(state) && styles.dropping)}>
      <TitleBar title={state.message.subject || "Nouveau message"}>
        <ComposeActions {...pane} />
      </TitleBar>
      <StatusLines {...pane} />
      <div className={styles.sheet}>
        <HeaderFields {...pane} />
        <Body {...pane} />
      </div>
      <Attachments {...pane} />
      <Footer state={state} />
      {(state.closing === "asking" || state.closing === "saving") && <SaveQuestion {...pane} />}
    </div>
  );
}
