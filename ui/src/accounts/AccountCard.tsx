import { ShieldCheck, X } from "lucide-react";
import { type ReactNode, useEffect, useRef, useState } from "react";
import { flushSync } from "react-dom";
import type { AccountConfig } from "../bridge";
import { Card, IconButton, Notice, type Option, Tabs } from "../kit";
import { wording } from "../records";
import styles from "./AccountCard.module.css";
import { AccountFooter } from "./AccountFooter";
import { AccountIdentity } from "./AccountIdentity";
import { DavPage } from "./DavPage";
import { GeneralPage } from "./GeneralPage";
import { MailPage } from "./MailPage";
import { ReadOnlyPanel } from "./ReadOnlyPanel";
import { SignaturePage } from "./signature/SignaturePage";
import { useAccountEditor } from "./useAccountEditor";

type PageId = "general" | "mail" | "dav" | "signature";

const PAGES: Option<PageId>[] = [
  { value: "general", label: "Général" },
  { value: "mail", label: "Messagerie" },
  { value: "dav", label: "Agenda et contacts" },
  { value: "signature", label: "Signature" },
];

interface AccountCardProps {
  /** Null for an account yet to be added. */
  account: AccountConfig | null;
  onSaved?: (accountId: string) => void;
  onClose?: () => void;
}

function FormError({ text }: { text: string }) {
  const box = useRef<HTMLDivElement>(null);
  // The save bar stays in sight on a long page, but this may not be.
  useEffect(() => box.current?.scrollIntoView({ block: "center" }), [text]);
  return (
    <div ref={box}>
      <Notice tone="danger">{text}</Notice>
    </div>
  );
}

/** The form of one account. All its pages stay in the document, so that one submit checks and saves them all. */
export function AccountCard({ account, onSaved, onClose }: AccountCardProps) {
  const editor = useAccountEditor(account, onSaved);
  const [page, setPage] = useState<PageId>("general");

  const contents: Record<PageId, ReactNode> = {
    general: <GeneralPage {...editor} />,
    mail: <MailPage {...editor} />,
    dav: <DavPage {...editor} />,
    signature: <SignaturePage {...editor} />,
  };

  // The web view points at the first invalid field right after this event, and only if that field is visible.
  const showInvalidPage = (form: HTMLFormElement) => {
    const invalidPage = form.querySelector("input:invalid")?.closest<HTMLElement>("[data-page]")?.dataset.page;
    if (invalidPage) flushSync(() => setPage(invalidPage as PageId));
  };

  return (
    <Card>
      <form
        aria-label={account?.displayName ?? "Nouveau compte"}
        onInvalid={(event) => showInvalidPage(event.currentTarget)}
        onSubmit={(event) => {
          event.preventDefault();
          if (!editor.task) editor.save();
        }}
      >
        {account && (
          <header className={styles.header}>
            <div className={styles.heading}>
              <AccountIdentity account={account} />
              {onClose && <IconButton icon={X} label="Fermer la fiche" onClick={onClose} />}
            </div>
            {account.readOnly && <ReadOnlyPanel account={account} />}
          </header>
        )}
        <Tabs label="Sections du compte" className={styles.tabs} options={PAGES} value={page} onChange={setPage} />
        <div className={styles.body}>
          {PAGES.map(({ value, label }) => (
            <div
              key={value}
              role="tabpanel"
              aria-label={label}
              className={styles.page}
              data-page={value}
              hidden={value !== page}
            >
              {contents[value]}
            </div>
          ))}
          {editor.error && <FormError text={editor.error} />}
          <Notice variant="plain" icon={ShieldCheck} className={styles.assurance}>
            Les certificats des serveurs sont toujours vérifiés. Les mots de passe sont enregistrés{" "}
            {wording.inSystemCredentialStore}, jamais dans les réglages. Les tests de connexion n’envoient aucun
            message.
          </Notice>
        </div>
        <AccountFooter {...editor} onClose={onClose} />
      </form>
    </Card>
  );
}
