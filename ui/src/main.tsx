import "./kit/styles/index.css";

import { createRoot } from "react-dom/client";
import { startAppearance } from "./appearance";
import { isNativeHost, platform } from "./bridge";
import { ComposeRoot } from "./compose";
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
const query = new URLSearchParams(location.search);
if (query.get("window") === "compose") {
  root.render(<ComposeRoot draft={query.get("draft")} />);
} else {
  startShell();
  root.render(<AppShell />);
  journalStartupTiming(scriptsLoadedAt);
}
