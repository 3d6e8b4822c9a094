import { Plus } from "lucide-react";
import { DraftsNotice } from "../compose";
import { Button, Notice, useStore } from "../kit";
import { MailView } from "../mail";
import { accountState, loadAccounts, showSettings } from "../state";

function AccountNotice() {
  const state = useStore(accountState);
  const showAccounts = () => showSettings("accounts");
  switch (state.status) {
    case "loaded":
      return null;
    case "loading":
      return (
        <Notice variant="banner" busy>
          Chargement des comptes…
        </Notice>
      );
    case "unavailable":
      return <Notice variant="banner">Les comptes de messagerie nécessitent l’application Velmor.</Notice>;
    case "empty":
      return (
        <Notice
          variant="banner"
          actions={
            <Button small variant="primary" icon={Plus} onClick={showAccounts}>
              Ajouter un compte
            </Button>
          }
        >
          Aucun compte configuré. Ajoutez votre compte de messagerie pour commencer.
        </Notice>
      );
    case "error":
      return (
        <Notice
          variant="banner"
          tone="danger"
          actions={
            <>
              <Button small onClick={loadAccounts}>
                Réessayer
              </Button>
              <Button small onClick={showAccounts}>
                Ouvrir les réglages
              </Button>
            </>
          }
        >
          Impossible de charger les comptes : {state.message}
        </Notice>
      );
  }
}

/** The messages view, with the notices that concern it. */
export function MessagesPage() {
  return (
    <>
      <AccountNotice />
      <MailView folderFoot={<DraftsNotice />} />
    </>
  );
}
