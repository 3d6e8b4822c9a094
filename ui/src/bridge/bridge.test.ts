import { afterEach, describe, expect, it, vi } from "vitest";
import {
  api,
  attachmentFile,
  attachmentPayload,
  decodePrefill,
  engineStatusText,
  errorText,
  openComposeWindow,
  readSetting,
  subscribe,
  writeSetting,
} from ".";
import type { Host } from "./host";
import { encodePrefill } from "./prefill";

function installHost(host: Partial<Host>) {
  vi.stubGlobal("__VELMOR_HOST__", host);
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("commands", () => {
  it("fail as unavailable outside the application", async () => {
    await expect(api.accounts()).rejects.toMatchObject({ code: "unavailable" });
    expect(await engineStatusText()).toBe("interface seule (navigateur)");
  });

  it("tell the core's version, and that no service is connected", async () => {
    installHost({ invoke: () => Promise.resolve({ version: "1.0.1", accounts: 2 }) });
    expect(await engineStatusText()).toBe("1.0.1 · services non connectés");
  });

  it("journal the host's refusal once, even when the journal fails too, and never the core's errors", async () => {
    vi.spyOn(console, "error").mockReturnValue();
    const invoke = vi.fn<Host["invoke"]>((name) => Promise.reject(`Command ${name} not allowed by ACL`));
    installHost({ invoke });
    await expect(api.folders("a")).rejects.toBe("Command mail_folders not allowed by ACL");
    expect(invoke.mock.calls.slice(1)).toEqual([
      [
        "journal_write",
        { level: "error", scope: "commande mail_folders", message: "Command mail_folders not allowed by ACL" },
      ],
    ]);

    invoke.mockReset().mockRejectedValue({ code: "network", message: "Pas de réseau." });
    await expect(api.folders("a")).rejects.toMatchObject({ code: "network" });
    expect(invoke).toHaveBeenCalledOnce();
  });

  it.each([
    [{ code: "network", message: "Access denied" }, "Access denied"],
    ["invalid args `uid`", "invalid args `uid`"],
    ["Permission DENIED", "Cette fenêtre n’a pas accès à cette fonction de Velmor (détails dans le journal)."],
    [" ", "Une erreur inattendue s’est produite."],
    [null, "Une erreur inattendue s’est produite."],
    [{ message: 4 }, "Une erreur inattendue s’est produite."],
  ])("show the failure %j as %j", (error, text) => {
    expect(errorText(error)).toBe(text);
  });
});

it("removes a listener that was given up before the host confirmed it", async () => {
  const stop = vi.fn();
  const confirmation = Promise.resolve(stop);
  installHost({ listen: () => confirmation });
  subscribe("drafts-changed", vi.fn())();
  await confirmation;
  expect(stop).toHaveBeenCalledOnce();
});

describe("compose windows", () => {
  it("carry any prefill in an address-safe form", () => {
    const prefill = { mode: "reply", subject: "Été à Zürich ???>>>~" } as const;
    expect(encodePrefill(prefill)).toMatch(/^[\w-]+$/);
    expect(decodePrefill(encodePrefill(prefill))).toEqual(prefill);
  });

  it.each([null, "", "%%%", btoa('"\xff"'), btoa("{"), btoa("null")])("open a new message on %j", (parameter) => {
    expect(decodePrefill(parameter)).toEqual({ mode: "new" });
  });

  it("get distinct labels within one millisecond", () => {
    vi.spyOn(Date, "now").mockReturnValue(7);
    const invoke = vi.fn<Host["invoke"]>().mockResolvedValue(null);
    installHost({ invoke });
    openComposeWindow();
    openComposeWindow();
    expect(invoke.mock.calls.map(([, args]) => args)).toMatchObject([
      { options: { label: "compose-7-1" } },
      { options: { label: "compose-7-2" } },
    ]);
  });
});

it("carries a large binary file across the bridge and back", async () => {
  const bytes = Uint8Array.from({ length: 300_001 }, (_, index) => index * 7);
  const { name, mimeType, data } = await attachmentPayload(new File([bytes], "a.bin"));
  expect(mimeType).toBe("application/octet-stream");
  expect(Buffer.from(await attachmentFile(name, mimeType, data).arrayBuffer()).equals(bytes)).toBe(true);
});

it("falls back to the defaults when storage is refused", () => {
  vi.stubGlobal("localStorage", undefined);
  writeSetting("view", "agenda");
  expect(readSetting("view", "messages")).toBe("messages");
});
