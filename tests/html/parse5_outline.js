// Reads a JSON array of HTML texts and writes, for each, the outline of the tree that parse5 builds in a "div".
// parser_test.cpp draws the same outline of our own tree.
import process from "node:process";
import { json } from "node:stream/consumers";

import { defaultTreeAdapter, html, parseFragment } from "parse5";

const PREFIXES = { [html.NS.HTML]: "", [html.NS.SVG]: "svg:", [html.NS.MATHML]: "math:" };

// Our parser does not restore the capitals of SVG and MathML names, since nothing of theirs is ever written out.
const lowerCase = (name) => name.replace(/[A-Z]/g, (letter) => letter.toLowerCase());

function outlineOfNode(node) {
  if (node.nodeName === "#text") return node.value;
  if (node.nodeName === "#comment") return `⟨${node.data}⟩`;
  const attributes = node.attrs.map(
    ({ prefix, name, value }) => ` ${prefix ? `${prefix}:` : ""}${lowerCase(name)}=«${value}»`,
  );
  return `⟦${PREFIXES[node.namespaceURI]}${lowerCase(node.tagName)}${attributes.join("")}|${outline(node.content ?? node)}⟧`;
}

function outline(parent) {
  return parent.childNodes.map(outlineOfNode).join("");
}

const context = defaultTreeAdapter.createElement("div", html.NS.HTML, []);
const inputs = await json(process.stdin);
process.stdout.write(
  JSON.stringify(inputs.map((input) => outline(parseFragment(context, input, { scriptingEnabled: false })))),
);
