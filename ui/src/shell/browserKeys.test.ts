import { expect, it } from "vitest";
import { isBrowserShortcut } from "./browserKeys";

function press(keys: string) {
  const parts = keys.split("+");
  return {
    key: parts.at(-1)!,
    ctrlKey: parts.includes("Ctrl"),
    altKey: parts.includes("Alt"),
    shiftKey: parts.includes("Shift"),
  };
}

it("takes the browser's keys from the web view, and leaves it those that type and edit", () => {
  const taken = ["F5", "Ctrl+Alt+F5", "Alt+ArrowLeft", "Ctrl+f", "Ctrl+Shift+R", "Ctrl+j"];
  const left = [
    "e",
    "Ctrl+Alt+e",
    "Ctrl+Alt+Home",
    "Alt+e",
    "Ctrl+c",
    "Ctrl+ArrowLeft",
    "Ctrl+Shift+I",
    "Ctrl+Shift+J",
  ];
  expect([...taken, ...left].filter((keys) => isBrowserShortcut(press(keys)))).toEqual(taken);
});
