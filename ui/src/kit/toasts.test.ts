import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { dismissToast, notify, toastDuration, toastMessage } from "./toasts";

const REFUSED_MOVE =
  "1 message non traité : Le serveur a refusé de déplacer le message vers « Lecture » (Permission denied). " +
  "Aucun message n’a été déplacé.";

describe("toasts", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    dismissToast();
    vi.useRealTimers();
  });

  it("keeps a confirmation as long as it takes to read", () => {
    expect(toastDuration("Brouillon enregistré.")).toBe(2600);
    const sentence = "Règle enregistrée. Pour les messages déjà présents, utilisez « Appliquer maintenant ».";
    // Slower than a slow reader, at 200 words a minute.
    expect(toastDuration(sentence)).toBeGreaterThan(sentence.split(" ").length * 300);
    expect(toastDuration(`${sentence} ${sentence}`)).toBeGreaterThan(toastDuration(sentence));

    notify(sentence);
    vi.advanceTimersByTime(toastDuration(sentence) - 1);
    expect(toastMessage.get()).toEqual({ text: sentence, tone: "info" });
    vi.advanceTimersByTime(1);
    expect(toastMessage.get()).toBeNull();
  });

  it("keeps an error until it is closed or another message takes its place", () => {
    notify("Compte supprimé.");
    notify(REFUSED_MOVE, "error");
    vi.advanceTimersByTime(3_600_000);
    expect(toastMessage.get()).toEqual({ text: REFUSED_MOVE, tone: "error" });
    dismissToast();
    expect(toastMessage.get()).toBeNull();

    notify(REFUSED_MOVE, "error");
    notify("Brouillon enregistré.");
    vi.advanceTimersByTime(2600);
    expect(toastMessage.get()).toBeNull();
  });
});
