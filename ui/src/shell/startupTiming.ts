import { journalInfo } from "../bridge";

/** Journals how long the start took, once the interface is on screen. Times count from the page's first request. */
export function journalStartupTiming(scriptsLoadedAt: number): void {
  const report = () => {
    const firstPaint = performance.getEntriesByType("paint")[0]?.startTime ?? 0;
    const files = performance.getEntriesByType("resource").length;
    journalInfo(
      "startup",
      `interface : premier affichage à ${Math.round(firstPaint)} ms, scripts chargés à ${Math.round(scriptsLoadedAt)} ms, ` +
        `interface affichée à ${Math.round(performance.now())} ms (${files} fichiers chargés)`,
    );
  };
  requestAnimationFrame(() => requestAnimationFrame(report));
}
