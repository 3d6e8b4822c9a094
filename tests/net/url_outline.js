// Reads a JSON array of [text, base] pairs, the base being null or a URL's text, and writes for each what Node's URL
// makes of the text: its serialisation, or null when it refuses it. url_test.cpp compares our parser with it.
import process from "node:process";
import { json } from "node:stream/consumers";

function serialisation([text, base]) {
  try {
    return base === null ? new URL(text).href : new URL(text, new URL(base)).href;
  } catch {
    return null;
  }
}

const inputs = await json(process.stdin);
process.stdout.write(JSON.stringify(inputs.map(serialisation)));
