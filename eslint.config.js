import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import { defineConfig } from "eslint/config";
import typescript from "typescript-eslint";

// The folders of ui/src. A shared layer imports only those before it; a view imports the shared layers and the public
// face (index.ts) of other views; only the entry imports the shell.
const sharedLayers = ["bridge", "kit", "appearance", "records", "state"];
const views = ["mail", "compose", "agenda", "contacts", "dashboard", "accounts", "rules", "settings"];

function importRule(folder, { never, faceOnly }) {
  const sibling = (names) => `^(\\.\\./)+(${names.join("|")})`;
  const patterns = [
    never.length > 0 && { regex: `${sibling(never)}(/|$)`, message: `${folder}/ sits below this folder.` },
    faceOnly.length > 0 && { regex: `${sibling(faceOnly)}/`, message: "Import a view through its index.ts." },
  ].filter(Boolean);
  return { files: [`ui/src/${folder}/**`], rules: { "no-restricted-imports": ["error", { patterns }] } };
}

export default defineConfig(
  { ignores: ["build/"] },
  js.configs.recommended,
  {
    files: ["**/*.js", "**/*.mjs"],
    // Plain scripts run in a page or in Node, each with its own globals.
    rules: { "no-undef": "off" },
  },
  {
    // Injected into a page as text, along with a call to the function that they declare.
    files: ["src/**/*.js", "tests/e2e/**/*.js"],
    languageOptions: { sourceType: "script" },
    rules: { "no-unused-vars": ["error", { vars: "local" }] },
  },
  {
    files: ["**/*.ts", "**/*.tsx"],
    extends: [typescript.configs.recommendedTypeChecked],
    languageOptions: { parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname } },
    rules: {
      eqeqeq: "error",
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", ignoreRestSiblings: true }],
      // The core's failures are plain records and texts.
      "@typescript-eslint/only-throw-error": "off",
      "@typescript-eslint/prefer-promise-reject-errors": "off",
    },
  },
  {
    files: ["ui/src/**"],
    plugins: { "react-hooks": reactHooks },
    rules: { "react-hooks/rules-of-hooks": "error", "react-hooks/exhaustive-deps": "error" },
  },
  sharedLayers.map((layer, index) =>
    importRule(layer, { never: [...sharedLayers.slice(index + 1), ...views, "shell"], faceOnly: [] }),
  ),
  views.map((view) => importRule(view, { never: ["shell"], faceOnly: views })),
  importRule("shell", { never: [], faceOnly: views }),
);
