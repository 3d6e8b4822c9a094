import { ConfirmDialog, Menu, useStore } from "../kit";
import type { Contact } from "../records";
import { useDavData } from "../state";
import type { ContactsMenu } from "./ContactsVisit";
import { deletionQuestion } from "./deletion";
import { contactMenu, groupMenu } from "./menus";
import type { PaneProps } from "./paneProps";
import { type ContactScope, scopeGroup } from "./scopes";
import { groupMailing } from "./writing";

function OpenMenu({ visit, listing, menu: { scope, x, y } }: PaneProps & { menu: ContactsMenu }) {
  const data = useDavData();
  const scopeItems = (target: ContactScope) => {
    const group = scopeGroup(target, data);
    return groupMenu(group && groupMailing(group, data.contacts), () => listing.setScope(target));
  };
  const marked = listing.listed.filter(({ id }) => listing.marked.has(id));
  const items = scope ? scopeItems(scope) : contactMenu(visit, marked, listing.mailing);
  return <Menu x={x} y={y} items={items} onClose={() => visit.menu.set(null)} />;
}

function DeletionDialog({ visit, listing, contacts }: PaneProps & { contacts: readonly Contact[] }) {
  const saving = useStore(visit.saving);
  const { title, paragraphs } = deletionQuestion(contacts);
  return (
    <ConfirmDialog
      title={title}
      confirmLabel={saving ? "Suppression…" : "Supprimer"}
      busy={saving}
      onConfirm={() => void visit.delete(contacts).then(listing.selectNone)}
      onCancel={() => visit.doomed.set(null)}
    >
      {paragraphs.map((paragraph) => (
        <p key={paragraph}>{paragraph}</p>
      ))}
    </ConfirmDialog>
  );
}

/** The menu or the dialog that is open over the view. */
export function ContactsOverlays(pane: PaneProps) {
  const menu = useStore(pane.visit.menu);
  const doomed = useStore(pane.visit.doomed);
  return (
    <>
      {menu && <OpenMenu {...pane} menu={menu} />}
      {doomed && <DeletionDialog {...pane} contacts={doomed} />}
    </>
  );
}
