import { describe, expect, it, vi } from "vitest";
import type { Rule, RuleJob, RuleManualReport, RulePlan, RulesImportItem } from "../bridge";
import { jobStatus } from "./job/jobStatus";
import { planTotals, reportTotals } from "./job/totals";
import { CREATE_FOLDER, importRequest, initialChoice } from "./portable/importChoices";
import { countsSentence, entryOutcome, outcomeText } from "./reportTexts";
import { folderRow } from "../records";
import { sampleFolder } from "../records/mailSamples";
import {
  duplicateRule,
  enableRule,
  gatheringDestinations,
  gatheringRefusal,
  moveRule,
  newRule,
  putRule,
} from "./ruleEdits";
import { RuleList } from "./RuleList";
import { ruleSentence } from "./ruleSentence";

const rule = (id: string, fields: Partial<Rule> = {}): Rule => ({ ...newRule(), id, name: id, ...fields });

describe("the stored list", () => {
  function open(rulesList: () => Promise<Rule[]>) {
    const api = {
      rulesList,
      rulesSave: vi.fn((rules: Rule[]) => Promise.resolve(rules)),
      rulesRun: vi.fn(() => Promise.resolve({ scanned: 1, applied: 1, failed: 0, errors: [], blocked: null })),
    };
    const accounts = () => [
      { id: "open", readOnly: false },
      { id: "locked", readOnly: true },
    ];
    const reloaded = new Set<string>();
    return { api, reloaded, list: new RuleList({ api, accounts, reloadMail: (id) => reloaded.add(id) }) };
  }

  it("is never replaced while it cannot be read, and keeps its rules once it can", async () => {
    const rulesList = vi.fn<() => Promise<Rule[]>>().mockRejectedValue({ message: "Illisible." });
    const { api, list } = open(rulesList);
    await list.load();
    expect(list.error.get()).toBe("Illisible.");
    await expect(list.save(putRule(rule("new")))).rejects.toEqual({ message: "Illisible." });
    expect(api.rulesSave).not.toHaveBeenCalled();

    rulesList.mockResolvedValue([rule("old")]);
    await list.save(putRule(rule("new")));
    expect(list.rules.get()?.map(({ id }) => id)).toEqual(["old", "new"]);
  });

  it("loses none of several quick changes, and runs the rules where changes are allowed", async () => {
    const { list, reloaded } = open(() => Promise.resolve([rule("a"), rule("b")]));
    await Promise.all(
      [enableRule("b", false), moveRule("b", -1), duplicateRule("a")].map((change) => list.save(change)),
    );
    expect(list.rules.get()?.map(({ name, enabled }) => [name, enabled])).toEqual([
      ["b", false],
      ["a", true],
      ["a (copie)", false],
    ]);
    expect([...reloaded]).toEqual(["open"]);
  });
});

it("names a rule after its first condition, within the length that the core accepts", () => {
  const unnamed = rule("a", { name: " ", conditions: [{ field: "subject", operator: "is", value: "😀".repeat(200) }] });
  const [named, copy] = duplicateRule("a")(putRule(unnamed)([]));
  expect(named?.name).toBe(`Objet : ${"😀".repeat(112)}`);
  expect(copy?.name).toBe(`Objet : ${"😀".repeat(104)} (copie)`);
});

it("files into no row that only gathers folders, unless another account of the rule has a folder there", () => {
  const row = (accountId: string, path: string, unlisted: boolean) =>
    folderRow(accountId, { ...sampleFolder(path), selectable: !unlisted, unlisted });
  const folders = [row("a", "user.bob", true), row("a", "Projets", false), row("b", "Clients", true)];
  const filing = (folder: string, accounts: string[] = []) => [
    ...gatheringDestinations(rule("r", { accounts, actions: [{ type: "moveTo", folder }] }), folders).keys(),
  ];
  expect([filing("user.bob"), filing("Projets"), filing("Clients", ["a"]), filing("Clients", ["b"])]).toEqual([
    ["user.bob"],
    [],
    [],
    ["Clients"],
  ]);
  expect(gatheringRefusal(folders[0]!)).toBe(
    "« user.bob » regroupe des dossiers sans en être un sur le serveur : une règle ne peut pas y classer de messages.",
  );
  const shared = [...folders, row("b", "user.bob", false)];
  expect(gatheringDestinations(rule("r", { actions: [{ type: "moveTo", folder: "user.bob" }] }), shared).size).toBe(0);
});

it("says a rule in one sentence", () => {
  const said = rule("a", {
    matchMode: "any",
    conditions: [
      { field: "size", operator: "greater", value: "40" },
      { field: "hasAttachments", operator: "isEmpty", value: "stale" },
      { field: "account", operator: "isNot", value: "acc-1" },
      { field: "body", operator: "contains", value: "Devis" },
    ],
    actions: [{ type: "markRead" }, { type: "moveTo", folder: "&AMk-t&AOk-" }],
  });
  expect(ruleSentence(said, { account: () => "Collège", folder: () => "Été" })).toBe(
    "SI taille supérieure à 40 Ko OU pièces jointes absentes OU compte de réception n’est pas Collège OU " +
      "corps du message contient « Devis » ALORS marquer comme lu, déplacer vers « Été »",
  );
});

it("totals a preview by message and by action", () => {
  const trash = { action: { type: "trash" }, label: "Corbeille" };
  const read = { action: { type: "markRead" }, label: "Lu" };
  const items = [[[read], [trash]], [[read]], [[]]].map((rules) => ({
    rules: rules.map((actions) => ({ actions, blocked: [] })),
  }));
  const plan = { scanned: 9, matched: 6, alreadyDone: 1, alreadyHandled: 2, items } as unknown as RulePlan;
  expect(planTotals([plan, plan])).toMatchObject({
    scanned: 18,
    handled: 6,
    executable: 4,
    actions: 6,
    labelCounts: "Lu (4), Corbeille (2).",
    trashes: true,
  });
});

it("reports a run that failed before any action as one with errors", () => {
  const fields = {
    scanned: 1,
    matched: 3,
    actionsOk: 0,
    actionsFailed: 0,
    skipped: 2,
    cancelled: true,
    errors: ["Coupé."],
  };
  const report = fields as RuleManualReport;
  const job = { phase: "done", ruleName: null, progress: null, errors: [], readOnly: [], reports: [report] };
  expect(reportTotals([report]).errors).toBe(1);
  expect(jobStatus(job as unknown as RuleJob).label).toBe("Erreurs");
  expect(outcomeText(report)).toBe("0 action réussie, 0 erreur");
  expect(countsSentence(report)).toBe(
    "1 message examiné, 3 correspondances, 0 action réalisée, 0 action en erreur, 2 messages non traités · arrêté à votre demande.",
  );
});

it("imports what is new, asks for missing folders, and creates a shared one once", () => {
  const missing = { wanted: ["A"], label: "A", matchedPath: null };
  const choices = [
    { folder: missing },
    { folder: missing, duplicate: "sameName" },
    { duplicate: "file" },
    { error: "Non." },
    {},
  ].map((fields, index) => initialChoice({ index, ...fields } as unknown as RulesImportItem));
  expect(importRequest(choices).lacksDestination).toBe(true);
  expect(
    importRequest(choices.map((choice) => (choice.item.folder ? { ...choice, destination: CREATE_FOLDER } : choice))),
  ).toEqual({
    lacksDestination: false,
    foldersToCreate: ["A"],
    selections: [
      { index: 0, createFolder: true, folder: null },
      { index: 1, createFolder: true, folder: null },
      { index: 4, createFolder: false, folder: null },
    ],
  });
});

describe("the history", () => {
  it("names a move's folder as the folder list does, and keeps every other label", () => {
    const entry = {
      actions: ["Déplacé vers Lettres d&IBk-information", "Marqué comme lu"],
      status: "ok",
      detail: null,
      trigger: "auto",
    } as unknown as Parameters<typeof entryOutcome>[0];
    expect(entryOutcome(entry, "Travail")).toBe("Déplacé vers Lettres d’information, Marqué comme lu · Travail");
  });
});
