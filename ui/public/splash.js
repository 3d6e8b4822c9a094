// Runs before the page is drawn, so that the splash appears in the user's theme.
(() => {
  const root = document.documentElement;
  try {
    const { theme } = JSON.parse(localStorage.getItem("velmor.desktop.appearance") ?? "{}");
    if (theme) root.dataset.theme = theme;
  } catch {
    // An unreadable preference leaves the default theme.
  }
  if (new URLSearchParams(location.search).get("window") === "compose") root.dataset.noSplash = "";
})();
