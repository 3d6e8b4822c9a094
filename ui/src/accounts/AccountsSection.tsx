import { AtSign, ChevronRight, Lock, Plus } from "lucide-react";
import { useState } from "react";
import type { AccountConfig } from "../bridge";
import { Badge, Button, Card, EmptyState, Notice, useStore } from "../kit";
import { wording } from "../records";
import { accountState, guard, loadAccounts, useAccounts } from "../state";
import { AccountCard } from "./AccountCard";
import { AccountIdentity } from "./AccountIdentity";
import styles from "./AccountsSection.module.css";
import { MailWatchBlock } from "./MailWatchBlock";

// Account ids begin with "acc-", so this one is free.
const NEW_ACCOUNT = "new";

function AccountRow({ account, onOpen }: { account: AccountConfig; onOpen: () => void }) {
  const { imap, smtp } = account;
  return (
    <Card>
      <button
        type="button"
        className={styles.row}
        aria-label={`Ouvrir la fiche de ${account.displayName}`}
        onClick={onOpen}
      >
        <AccountIdentity account={account}>
          <span className={styles.servers}>
            <span>
              Réception {imap.host}:{imap.port} · {smtp ? `Envoi ${smtp.host}:${smtp.port}` : "Envoi non configuré"}
            </span>
            <span className={styles.store}>
              <Lock size="0.8rem" />
              {wording.credentialStore}
            </span>
          </span>
        </AccountIdentity>
        {account.readOnly && <Badge tone="warning">Mode consultation</Badge>}
        <ChevronRight size="1.13rem" />
      </button>
    </Card>
  );
}

function AccountList() {
  const accounts = useAccounts();
  const [openId, setOpenId] = useState<string | null>(null);
  const open = (id: string | null) => guard(() => setOpenId(id));
  // The servers may take so long to check that the user has turned to another form.
  const showAdded = (id: string) => setOpenId((current) => (current === NEW_ACCOUNT ? id : current));
  const adding = openId === NEW_ACCOUNT;
  const single = accounts.length === 1;
  const addButton = (
    <Button
      variant={accounts.length === 0 ? "primary" : "default"}
      icon={Plus}
      className={styles.add}
      onClick={() => open(NEW_ACCOUNT)}
    >
      Ajouter un compte
    </Button>
  );

  if (accounts.length === 0 && !adding) {
    return (
      <Card>
        <EmptyState icon={AtSign} title="Aucun compte réel pour l’instant.">
          {addButton}
        </EmptyState>
      </Card>
    );
  }
  return (
    <>
      {accounts.map((account) =>
        account.id === openId || (single && !adding) ? (
          <AccountCard key={account.id} account={account} onClose={single ? undefined : () => open(null)} />
        ) : (
          <AccountRow key={account.id} account={account} onOpen={() => open(account.id)} />
        ),
      )}
      {adding ? <AccountCard account={null} onSaved={showAdded} onClose={() => setOpenId(null)} /> : addButton}
    </>
  );
}

function AccountsByState() {
  const state = useStore(accountState);
  switch (state.status) {
    case "unavailable":
      return <Notice>Les comptes réels se configurent dans l’application Velmor (pas dans un navigateur).</Notice>;
    case "loading":
      return <Notice busy>Chargement des comptes…</Notice>;
    case "error":
      return (
        <Notice
          tone="danger"
          actions={
            <Button small onClick={loadAccounts}>
              Réessayer
            </Button>
          }
        >
          {state.message} Les réglages existants sont protégés et aucune modification ne sera enregistrée.
        </Notice>
      );
    default:
      return <AccountList />;
  }
}

export function AccountsSection() {
  const accounts = useAccounts();
  return (
    <>
      <div className={styles.list}>
        <AccountsByState />
      </div>
      {accounts.length > 0 && <MailWatchBlock accounts={accounts} />}
    </>
  );
}
