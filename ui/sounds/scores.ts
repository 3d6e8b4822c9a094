/** A struck tone. Times are in seconds, pitches in hertz. */
export interface Tone {
  start: number;
  pitch: number;
  /** The pitch that the tone has slid to when the sound ends. */
  endPitch?: number;
  /** The time in which it falls to about a third. */
  decay: number;
  level?: number;
}

export interface Score {
  length: number;
  tones: Tone[];
}

const [G3, E4, G4, C5, E5, G5, A5, C6] = [196, 329.63, 392, 523.25, 659.26, 783.99, 880, 1046.5];

/** Good news rises and bad news falls, all in one key. */
export const SCORES: Record<string, Score> = {
  "01_mail_received": {
    length: 0.54,
    tones: [
      { start: 0, pitch: E5, decay: 0.1 },
      { start: 0.12, pitch: A5, decay: 0.13 },
    ],
  },
  "02_send_success": {
    length: 0.48,
    tones: [
      { start: 0, pitch: C5, decay: 0.07, level: 0.7 },
      { start: 0.07, pitch: G5, decay: 0.08, level: 0.8 },
      { start: 0.14, pitch: C6, decay: 0.1 },
    ],
  },
  "03_send_failed": {
    length: 0.55,
    tones: [
      { start: 0, pitch: G4, decay: 0.09 },
      { start: 0.17, pitch: E4, decay: 0.12 },
    ],
  },
  "04_calendar_reminder": {
    length: 1.2,
    tones: [
      { start: 0, pitch: G5, decay: 0.2 },
      { start: 0.2, pitch: E5, decay: 0.2, level: 0.8 },
      { start: 0.4, pitch: C6, decay: 0.24 },
    ],
  },
  "05_draft_saved": { length: 0.25, tones: [{ start: 0, pitch: G5, decay: 0.06, level: 0.7 }] },
  "06_archive": { length: 0.29, tones: [{ start: 0, pitch: C5, endPitch: G4, decay: 0.08, level: 0.8 }] },
  "07_delete": { length: 0.2, tones: [{ start: 0, pitch: E4, endPitch: G3, decay: 0.05 }] },
  "08_ui_click": { length: 0.09, tones: [{ start: 0, pitch: C6, decay: 0.012, level: 0.6 }] },
};
