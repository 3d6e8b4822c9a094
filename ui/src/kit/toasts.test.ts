import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { dismissToast, holdToast, notify, toastDuration, toastMessage } from "./toasts";

const REFUSED_MOVE =
  "1 message non traité : Le serveur a refusé de déplacer le message vers « Lecture » (Permission denied). " +
  "Aucun message n’a été déplacé.";

describe("toasts", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    dismissToast();
    vi.useRealTimers();
  });

  it("keeps a message as long as it takes to read, and an error longer", () => {
    expect(toastDuration({ text: "Brouillon enregistré.", tone: "info" })).toBe(2600);
    expect(toastDuration({ text: "Copié.", tone: "error" })).toBe(8000);
    const refusal = toastDuration({ text: REFUSED_MOVE, tone: "error" });
    // Slower than a slow reader, at 200 words a minute, for a text in small print.
    expect(refusal).toBeGreaterThan(REFUSED_MOVE.split(" ").length * 300);
    expect(toastDuration({ text: `${REFUSED_MOVE} ${REFUSED_MOVE}`, tone: "error" })).toBeGreaterThan(refusal);
    const sentence = "Règle enregistrée. Pour les messages déjà présents, utilisez « Appliquer maintenant ».";
    expect(toastDuration({ text: sentence, tone: "info" })).toBeGreaterThan(5000);
  });

  it("hides a message in its time, unless the user holds it, and at once when dismissed", () => {
    notify(REFUSED_MOVE, "error");
    const duration = toastDuration({ text: REFUSED_MOVE, tone: "error" });
    vi.advanceTimersByTime(duration - 1);
    expect(toastMessage.get()).toEqual({ text: REFUSED_MOVE, tone: "error" });
    vi.advanceTimersByTime(1);
    expect(toastMessage.get()).toBeNull();

    notify(REFUSED_MOVE, "error");
    vi.advanceTimersByTime(duration - 100);
    holdToast(true);
    vi.advanceTimersByTime(10 * duration);
    expect(toastMessage.get()?.tone).toBe("error");
    // Left when it was about to go: the user still gets a moment.
    holdToast(false);
    vi.advanceTimersByTime(1999);
    expect(toastMessage.get()).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(toastMessage.get()).toBeNull();

    notify("Compte supprimé.");
    notify(REFUSED_MOVE, "error");
    vi.advanceTimersByTime(2600);
    expect(toastMessage.get()?.text).toBe(REFUSED_MOVE);
    dismissToast();
    expect(toastMessage.get()).toBeNull();
  });
});
