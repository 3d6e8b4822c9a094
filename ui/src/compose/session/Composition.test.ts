import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ComposePrefill, DraftDocument, DraftGroup, OutgoingMessage } from "../../bridge";
import { Composition } from "./Composition";
import { newOpening, restoredOpening } from "./opening";
import { isUnsaved, type Opening } from "./state";

vi.mock("../../appearance", () => ({ playSound: vi.fn() }));

const DESTROY = "plugin:window|destroy";
const REPLY: ComposePrefill = {
  mode: "replyAll",
  accountId: "a",
  to: ["jean@x.fr", "lea@x.fr"],
  original: { folder: "INBOX", uid: 7 },
};

function account(id: string, text: string) {
  const signature = { enabled: true, text, insertOnNew: true, insertOnReplies: true, graphic: null };
  return { id, smtp: {}, signature, carddav: { enabled: false } };
}

let answers: Record<string, () => unknown>;
let calls: { command: string; args: Record<string, unknown> }[];
let announced: { event: string; payload: unknown }[];

const argsOf = (command: string) => calls.filter((call) => call.command === command).map((call) => call.args);
const sent = () => argsOf("mail_send").map((args) => args.message as OutgoingMessage);
const saved = () => argsOf("draft_save").map((args) => args.draft as DraftDocument);
const commandsLike = (pattern: RegExp) => calls.map((call) => call.command).filter((name) => pattern.test(name));
const failing = (code: string) => () => Promise.reject({ code, message: code });

/** Keeps a command waiting until the returned function is called. */
function holdBack(command: string): () => void {
  const answer = answers[command];
  let release = () => {};
  const released = new Promise<void>((resolve) => (release = resolve));
  answers[command] = () => released.then(answer);
  return release;
}

async function start(opening: Opening) {
  const composition = new Composition(opening);
  await composition.load();
  return composition;
}

const open = (prefill: ComposePrefill = { mode: "new", to: ["jean@x.fr"] }) => start(newOpening(prefill));

/** A second window, on what the first one last saved. */
async function resume() {
  answers.draft_load = () => ({ document: saved().at(-1), recovered: false });
  return start(await restoredOpening("draft"));
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "error").mockReturnValue();
  calls = [];
  answers = {
    accounts_list: () => [account("a", "Alice"), account("b", "Direction $&")],
    draft_save: () => ({ savedAt: "2026-01-05T10:00:00+01:00" }),
    draft_attachment_put: () => ({ id: "file" }),
    mail_send: () => ({ copy: { status: "saved", detail: "" } }),
    mail_message: () => ({
      fromName: "Jean",
      fromAddress: "jean@x.fr",
      date: "2026-01-05T09:30:00+01:00",
      text: "Un\r\n\r\nDeux \r\n",
      replyTo: ["Liste <Direction> <liste@x.fr>"],
      messageId: "2@x.fr",
      references: ["1@x.fr"],
      attachments: [{ name: "plan.pdf", size: 26_214_400 }],
    }),
  };
  const invoke = (command: string, args: Record<string, unknown>) => {
    calls.push({ command, args });
    return Promise.resolve(answers[command]?.());
  };
  const emit = (event: string, payload: unknown) => {
    announced.push({ event, payload });
    return Promise.resolve();
  };
  announced = [];
  vi.stubGlobal("__VELMOR_HOST__", { invoke, emit });
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("answering", () => {
  it("quotes the original and puts Reply-To in the sender's place, neither being the user's edit", async () => {
    const reply = await open(REPLY);
    expect(isUnsaved(reply.store.get())).toBe(false);

    await reply.send();

    expect(sent()).toMatchObject([
      {
        to: ["liste@x.fr", "lea@x.fr"],
        text: "-- \nAlice\n\nLe lundi 5 janvier 2026 à 09:30, Jean <jean@x.fr> a écrit :\n> Un\n> \n> Deux",
        inReplyTo: "2@x.fr",
        references: ["1@x.fr", "2@x.fr"],
      },
    ]);
  });

  it("resumes a draft as it was left: its recipients, and its signature deleted", async () => {
    const reply = await open(REPLY);
    reply.editLine("to", (line) => ({ ...line, addresses: ["jean@x.fr"], typed: "paul@x.fr;" }));
    reply.edit({ body: "Sans signature" });
    await reply.save();

    const { message } = (await resume()).store.get();

    expect(message).toMatchObject({
      body: "Sans signature",
      recipients: { to: { addresses: ["jean@x.fr", "paul@x.fr"] } },
    });
  });

  it("forwards the files of the original's account after the sender changes, across a resume too", async () => {
    const forward = await open({ ...REPLY, mode: "forward" });
    await forward.save();
    forward.chooseAccount("b");
    await forward.save();
    await (await resume()).send();

    const original = { folder: "INBOX", uid: 7 };
    expect(saved().map((draft) => draft.original)).toEqual([original, { ...original, accountId: "a" }]);
    expect(argsOf("mail_message").map((args) => args.accountId)).toEqual(["a", "a"]);
    expect(argsOf("mail_send")).toMatchObject([
      { accountId: "b", message: { forward: { ...original, accountId: "a" }, inReplyTo: undefined, references: [] } },
    ]);
  });
});

it("changes the signature with the account, unless the user removed it", async () => {
  const composition = await open();
  composition.chooseAccount("b");
  expect(composition.store.get().message.body).toBe("\n\n-- \nDirection $&");

  composition.edit({ body: "Bonjour" });
  composition.chooseAccount("a");
  expect(composition.store.get().message.body).toBe("Bonjour");
});

describe("saving by itself", () => {
  it("waits for a pause, but no longer than twenty seconds", async () => {
    const composition = await open();
    for (let second = 1; second <= 21; second++) {
      expect(saved()).toHaveLength(second <= 20 ? 0 : 1);
      composition.edit({ subject: `${second}` });
      await vi.advanceTimersByTimeAsync(1000);
    }
    await vi.advanceTimersByTimeAsync(60_000);
    expect(saved().map((draft) => draft.subject)).toEqual(["20", "21"]);
  });

  it("tries again after a failure, and stores each file once", async () => {
    const composition = await open();
    const succeed = answers.draft_save;
    answers.draft_save = failing("draft_storage");
    composition.attach([new File(["x"], "note.txt")]);
    await vi.advanceTimersByTimeAsync(3000);
    await vi.waitUntil(() => composition.store.get().saveError, { interval: 1 });

    answers.draft_save = succeed!;
    await vi.advanceTimersByTimeAsync(17_000);
    expect(saved()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1000);

    expect(commandsLike(/^draft/)).toEqual(["draft_attachment_put", "draft_save", "draft_save"]);
    expect(composition.store.get().saveError).toBeUndefined();
  });
});

describe("sending", () => {
  const group = (size: number, excluded: string[] = []): DraftGroup => ({
    field: "to",
    groupId: "g",
    name: "Parents",
    members: Array.from({ length: size }, (_, index) => ({ email: `${index}@x.fr`, name: "" })),
    excluded,
  });

  it.each<[Partial<ComposePrefill>, string]>([
    [{}, "Ajoutez au moins un destinataire."],
    [{ to: ["a@x.fr", "b@x"] }, "Adresse invalide : b@x"],
    [{ groups: [group(1, ["0@x.fr"])] }, "aucun destinataire valide (tous ses membres ont été retirés)."],
    [{ groups: [group(101, ["0@x.fr"])], cc: ["1@x.fr", "a@x.fr"] }, "Ce message compte 101 destinataires"],
    [{ mode: "forward", to: ["a@x.fr"] }, "Le message d’origine doit être chargé"],
    [{ ...REPLY, mode: "forward" }, "Les pièces jointes dépassent la limite de 25 Mo."],
  ])("refuses case %#", async (prefill, error) => {
    const composition = await open({ mode: "new", ...prefill });
    composition.attach([new File(["x"], "note.txt")]);
    await composition.send();
    expect(composition.store.get().send).toEqual({ phase: "editing", error: expect.stringContaining(error) as string });
  });

  it("includes a recipient still being typed, and goes once however often it is asked", async () => {
    const composition = await open();
    composition.editLine("bcc", (line) => ({ ...line, typed: "paul@x.fr" }));
    await Promise.all([composition.send(), composition.send()]);
    await composition.send();
    expect(sent()).toMatchObject([{ to: ["jean@x.fr"], bcc: ["paul@x.fr"] }]);
  });

  it("asks before repeating an uncertain attempt, even after a failed check, and only then changes its id", async () => {
    const composition = await open();
    answers.mail_send = failing("network");
    await composition.send();
    answers.mail_send = failing("send_uncertain");
    await composition.send();

    composition.editLine("cc", (line) => ({ ...line, typed: "faute" }));
    await composition.send();
    composition.editLine("cc", (line) => ({ ...line, addresses: [] }));
    await composition.send();
    expect(composition.store.get().asksToResend).toBe(true);
    expect(sent()).toHaveLength(2);

    await composition.send({ resendConfirmed: true });
    const ids = sent().map((message) => message.sendId);
    expect(ids.map((id) => id === ids[0])).toEqual([true, true, false]);
  });

  it("deletes the draft after a save still under way, and before the window may close", async () => {
    const composition = await open();
    const finishSave = holdBack("draft_save");
    const finishSend = holdBack("mail_send");
    void composition.save();
    void composition.send();
    await composition.closer.request();
    finishSend();
    await vi.advanceTimersByTimeAsync(0);
    const closed = composition.closer.request();
    await vi.advanceTimersByTimeAsync(0);
    finishSave();
    await closed;

    expect(commandsLike(/quit|delete|destroy/)).toEqual(["app_quit_cancel", "draft_delete", DESTROY]);
  });

  it.each([
    ["saved", 1, [{ event: "message-sent", payload: "a" }]],
    ["failed", 0, []],
    ["skipped", 1, []],
  ])(
    "closes by itself, or not, when the copy is %s, and tells the other windows of a stored one",
    async (status, closings, events) => {
      answers.mail_send = () => ({ copy: { status, detail: "" } });
      await (await open()).send();
      await vi.advanceTimersByTimeAsync(1800);
      expect(argsOf(DESTROY)).toHaveLength(closings);
      expect(announced).toEqual(events);
    },
  );
});

describe("closing", () => {
  it("asks nothing and leaves no draft when only the signature remains", async () => {
    const composition = await open({ mode: "new" });
    composition.edit({ subject: "Essai" });
    await vi.advanceTimersByTimeAsync(3000);
    composition.edit({ subject: "" });

    await composition.closer.request();
    await vi.advanceTimersByTimeAsync(60_000);

    expect(commandsLike(/^draft|destroy/)).toEqual(["draft_save", "draft_discard", DESTROY]);
  });

  it("stays open when the save that the user asked for fails", async () => {
    const composition = await open();
    answers.draft_save = failing("draft_storage");
    composition.edit({ subject: "Essai" });
    await composition.closer.request();
    expect(composition.store.get().closing).toBe("asking");

    await composition.closer.saveAndClose(() => composition.save());

    expect(composition.store.get().closing).toBe("no");
    expect(commandsLike(/quit|destroy/)).toEqual(["app_quit_cancel"]);
  });
});
