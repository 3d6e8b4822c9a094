import { parseFragment, serialize } from "parse5";
import { run } from "../../tests/e2e/support/processes";
import { type Figure, medians, millisecondsOf } from "../support/figures";
import { hostileBodies, newsletter } from "../support/html";
import { built } from "../support/programs";

const sanitizing = (input: string) => async () => Number(await run([built("bench/sanitizer-timer")], { input }));

export async function sanitizer(): Promise<Figure[]> {
  const letter = newsletter();
  const { parse5, ours } = await medians(11, {
    parse5: () => millisecondsOf(() => serialize(parseFragment(letter))),
    ours: sanitizing(letter),
  });

  const bodies = Object.entries({ ...hostileBodies(), letter });
  const times = await medians(5, Object.fromEntries(bodies.map(([name, body]) => [name, sanitizing(body)])));
  const [worstName, worst] = Object.entries(times).reduce((a, b) => (b[1] > a[1] ? b : a));
  return [
    {
      work: "sanitising a 1 MB newsletter",
      unit: "ms",
      measured: ours,
      reference: { name: "parse5, parsing and serialising", measured: parse5 },
      limit: 0.5,
    },
    {
      work: `sanitising the worst 1 MB: ${worstName}`,
      unit: "ms",
      measured: worst,
      reference: { name: "our own newsletter", measured: times.letter ?? NaN },
      limit: 10,
    },
  ];
}
