import { Plus } from "lucide-react";
import { Button, EmptyState } from "../../kit";
import { showSettings } from "../../state";

export function SettingsButton({ children }: { children: string }) {
  return (
    <Button small icon={Plus} onClick={() => showSettings("accounts")}>
      {children}
    </Button>
  );
}

export function NoAccount() {
  return (
    <EmptyState title="Aucun compte configuré">
      <SettingsButton>Ajouter un compte</SettingsButton>
    </EmptyState>
  );
}
