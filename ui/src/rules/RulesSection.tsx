import { useEffect, useState } from "react";
import { api, type Rule } from "../bridge";
import { Disclosure, Note, Notice, Section, useStore } from "../kit";
import { mailSource } from "../mail";
import { currentAccounts, ruleSeed } from "../state";
import { RuleEditor } from "./editor/RuleEditor";
import { RuleLog } from "./log/RuleLog";
import { putRule, ruleFromMessage } from "./ruleEdits";
import { RuleList } from "./RuleList";
import { RuleOverview } from "./RuleOverview";

function openList(): RuleList {
  return new RuleList({ api, accounts: currentAccounts, reloadMail: (id) => void mailSource.reload(id) });
}

function seededRule(): Rule | null {
  const seed = ruleSeed.get();
  return seed && ruleFromMessage(seed);
}

function Rules() {
  const [list] = useState(openList);
  const [edited, setEdited] = useState(seededRule);
  const error = useStore(list.error);
  useEffect(() => {
    ruleSeed.set(null);
    void list.load();
  }, [list]);

  return (
    <>
      <Section title="Règles de messagerie">
        <Note>
          Les règles classent les nouveaux messages de la Réception, sur cet ordinateur, lorsque Velmor est ouvert. «
          Appliquer maintenant » les applique aux messages déjà présents.
        </Note>
        {error && <Notice tone="danger">{error}</Notice>}
        {edited ? (
          <RuleEditor opened={edited} onSave={(rule) => list.save(putRule(rule))} onClose={() => setEdited(null)} />
        ) : (
          <RuleOverview list={list} onEdit={setEdited} />
        )}
      </Section>
      {!edited && (
        <Disclosure summary="Historique et bilans">
          <RuleLog />
        </Disclosure>
      )}
    </>
  );
}

export function RulesSection() {
  if (api.available()) return <Rules />;
  return <Notice>Les règles fonctionnent dans l’application Velmor (pas dans un navigateur).</Notice>;
}
