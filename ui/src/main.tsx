import "./kit/styles/index.css";

import { createRoot } from "react-dom/client";
import { startAppearance } from "./appearance";
import { isNativeHost, platform } from "./bridge";
import { AppShell, startShell } from "./shell/AppShell";
import { suppressBrowserBehaviour } from "./shell/browserKeys";
import { journalStartupTiming } from "./shell/startupTiming";

const scriptsLoadedAt = performance.now();

function prepareDocument(): void {
  const { dataset } = document.documentElement;
  if (isNativeHost() && platform === "macos") dataset.titlebar = "overlay";
  dataset.platform = platform;
  if (isNativeHost() && platform === "windows") suppressBrowserBehaviour();
  startAppearance();
}

prepareDocument();
const root = createRoot(document.getElementById("root")!);
if (new URLSearchParams(location.search).get("window") !== "compose") {
  startShell();
  root.render(<AppShell />);
  journalStartupTiming(scriptsLoadedAt);
}
