import type { Plugin } from "vite";
import { type Score, SCORES, type Tone } from "./scores";

const SAMPLE_RATE = 44_100;
const PEAK = 0.3;
// A sound that starts or stops any faster clicks.
const ATTACK_SECONDS = 0.006;
const RELEASE_SECONDS = 0.04;
// The strength of each harmonic; the higher ones die first, as on a wooden bar.
const HARMONICS = [1, 0.22, 0.06];

function toneAt({ start, pitch, endPitch = pitch, decay, level = 1 }: Tone, length: number, time: number): number {
  const age = time - start;
  if (age < 0) return 0;
  const cycles = pitch * age + ((endPitch - pitch) * age * age) / (2 * (length - start));
  const wave = HARMONICS.reduce((sum, strength, index) => {
    const rank = index + 1;
    return sum + strength * Math.exp((-age * rank) / decay) * Math.sin(2 * Math.PI * rank * cycles);
  }, 0);
  return level * Math.min(1, age / ATTACK_SECONDS) * wave;
}

function render({ length, tones }: Score): number[] {
  return Array.from({ length: Math.round(length * SAMPLE_RATE) }, (_, index) => {
    const time = index / SAMPLE_RATE;
    const release = Math.min(1, (length - time) / RELEASE_SECONDS);
    return PEAK * release * tones.reduce((sum, tone) => sum + toneAt(tone, length, time), 0);
  });
}

/** A RIFF WAVE file: one channel of 16-bit PCM. */
function waveFile(samples: number[]): Buffer {
  const headerSize = 44;
  const file = Buffer.alloc(headerSize + samples.length * 2);
  file.write("RIFF", 0);
  file.writeUInt32LE(file.length - 8, 4);
  file.write("WAVEfmt ", 8);
  file.writeUInt32LE(16, 16); // Size of the format chunk.
  file.writeUInt16LE(1, 20); // PCM.
  file.writeUInt16LE(1, 22); // Channels.
  file.writeUInt32LE(SAMPLE_RATE, 24);
  file.writeUInt32LE(SAMPLE_RATE * 2, 28); // Bytes a second.
  file.writeUInt16LE(2, 32); // Bytes a sample.
  file.writeUInt16LE(16, 34); // Bits a sample.
  file.write("data", 36);
  file.writeUInt32LE(samples.length * 2, 40);
  samples.forEach((sample, index) => file.writeInt16LE(Math.round(sample * 0x7fff), headerSize + index * 2));
  return file;
}

/** Adds sounds/NAME.wav to the build for each score. */
export function synthesisedSounds(): Plugin {
  return {
    name: "synthesised-sounds",
    generateBundle() {
      for (const [name, score] of Object.entries(SCORES)) {
        this.emitFile({ type: "asset", fileName: `sounds/${name}.wav`, source: waveFile(render(score)) });
      }
    },
  };
}
