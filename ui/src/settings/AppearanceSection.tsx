import { Minus, Plus } from "lucide-react";
import { useRef } from "react";
import { appearanceStore, MAX_DISPLAY_LEVEL, useAppearance } from "../appearance";
import { Button, Card, IconButton, Note, type Option, Row, Section, Segmented, Switch } from "../kit";
import { wording } from "../records";
import { AccentPicker } from "./AccentPicker";
import { FontCards, ThemeCards } from "./AppearanceCards";

const PREVIEW_LINES: Option<1 | 2>[] = [
  { value: 1, label: "1 ligne" },
  { value: 2, label: "2 lignes" },
];

function levelText(level: number): string {
  return level === 0 ? "normal" : `${level > 0 ? "+" : "−"}${Math.abs(level)}`;
}

function DisplayLevelRow({ level }: { level: number }) {
  const normalButton = useRef<HTMLButtonElement>(null);
  const setLevel = (displayLevel: number) => {
    appearanceStore.update({ displayLevel });
    // The button just used is about to be disabled, and would drop the focus.
    if (Math.abs(displayLevel) === MAX_DISPLAY_LEVEL) normalButton.current?.focus();
  };
  const detail = (
    <span aria-live="polite">
      Niveau {levelText(level)}. Texte, commandes et espacements, dans toutes les fenêtres de Velmor.
    </span>
  );
  return (
    <Row title="Taille de l’affichage" detail={detail}>
      <IconButton
        icon={Minus}
        label="Réduire l’affichage"
        disabled={level === -MAX_DISPLAY_LEVEL}
        onClick={() => setLevel(level - 1)}
      />
      <Button
        ref={normalButton}
        title="Revenir à l’affichage normal"
        aria-pressed={level === 0}
        onClick={() => setLevel(0)}
      >
        Normal
      </Button>
      <IconButton
        icon={Plus}
        label="Agrandir l’affichage"
        disabled={level === MAX_DISPLAY_LEVEL}
        onClick={() => setLevel(level + 1)}
      />
    </Row>
  );
}

export function AppearanceSection() {
  const { theme, accent, font, displayLevel, previewLines, sounds } = useAppearance();
  return (
    <>
      <Section title="Thème">
        <ThemeCards theme={theme} accent={accent} />
        {theme === "custom" && (
          <>
            <AccentPicker accent={accent} onChange={(accent) => appearanceStore.update({ theme: "custom", accent })} />
            <Note>
              Les variantes claire et sombre sont ajustées automatiquement pour rester lisibles. Choisissez une couleur
              prédéfinie ci-dessus pour revenir aux thèmes d’origine.
            </Note>
          </>
        )}
      </Section>
      <Section title="Typographie">
        <FontCards font={font} />
      </Section>
      <Section title="Affichage">
        <Card>
          <DisplayLevelRow level={displayLevel} />
          <Row title="Aperçu des messages" detail="Lignes de texte affichées sous l’objet.">
            <Segmented
              label="Aperçu"
              options={PREVIEW_LINES}
              value={previewLines}
              onChange={(previewLines) => appearanceStore.update({ previewLines })}
            />
          </Row>
          <Row title="Sons de l’application" detail="Envoi, brouillon enregistré, archivage et suppression.">
            <Switch
              label="Sons de l’application"
              checked={sounds}
              onChange={(sounds) => appearanceStore.update({ sounds })}
            />
          </Row>
        </Card>
        <Note>{wording.colorSchemeNote}</Note>
      </Section>
    </>
  );
}
