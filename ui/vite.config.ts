import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";
import { synthesisedSounds } from "./sounds/synthesiser";

export default defineConfig({
  plugins: [react(), synthesisedSounds()],
  cacheDir: "../node_modules/.cache/vite",
  server: { host: "127.0.0.1", port: 1420, strictPort: true },
  build: {
    outDir: "../build/ui",
    emptyOutDir: true,
    target: "es2023",
    // The preload polyfill would fetch, which the page's policy forbids.
    modulePreload: { polyfill: false },
    reportCompressedSize: false,
  },
  test: { include: ["src/**/*.test.ts"], env: { TZ: "Europe/Paris" } },
});
