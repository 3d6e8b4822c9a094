import { ignoreFailure, loadAsset } from "../bridge";
import { appearanceStore } from "./store";

const VOLUME = 0.6;

export type SoundName =
  | "01_mail_received"
  | "02_send_success"
  | "03_send_failed"
  | "04_calendar_reminder"
  | "05_draft_saved"
  | "06_archive"
  | "07_delete"
  | "08_ui_click";

// Web Audio, because WebKit's <audio> plays nothing from the application's own scheme. Each sound has a context of its
// own, so that the audio device is held only while it plays.
async function play(name: SoundName): Promise<void> {
  const file = await loadAsset(`/sounds/${name}.wav`);
  const context = new AudioContext();
  try {
    const source = new AudioBufferSourceNode(context, { buffer: await context.decodeAudioData(file) });
    source.connect(new GainNode(context, { gain: VOLUME })).connect(context.destination);
    await new Promise((resolve) => {
      source.onended = resolve;
      source.start();
    });
  } finally {
    await context.close();
  }
}

/** Plays a sound unless the user has turned them off. */
export function playSound(name: SoundName, enabled = appearanceStore.get().sounds): void {
  if (enabled) play(name).catch(ignoreFailure);
}
