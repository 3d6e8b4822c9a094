import { useRef, useState } from "react";
import type { GraphicSignature } from "../../bridge";
import { Checkbox, Field, Note, NumberInput } from "../../kit";
import { MAX_DISPLAY_SIZE, scaled, type Size } from "./geometry";
import styles from "./Signature.module.css";

export function GraphicImage({ graphic, alt }: { graphic: GraphicSignature; alt: string }) {
  const { mimeType, data, width, height } = graphic;
  return <img src={`data:${mimeType};base64,${data}`} width={width} height={height} alt={alt} />;
}

export function GraphicEditor({
  graphic,
  onChange,
}: {
  graphic: GraphicSignature;
  onChange: (graphic: GraphicSignature) => void;
}) {
  const [keepRatio, setKeepRatio] = useState(true);
  // Typing "200" passes through a width of 2, whose rounded height has lost the proportions.
  const sizeBeforeTyping = useRef<Size>(graphic);

  const sizeField = (label: string, dimension: keyof Size) => (
    <Field label={label}>
      <NumberInput
        min={1}
        max={MAX_DISPLAY_SIZE}
        value={graphic[dimension]}
        onFocus={() => (sizeBeforeTyping.current = graphic)}
        onChange={(length) =>
          onChange({
            ...graphic,
            ...(keepRatio ? scaled(sizeBeforeTyping.current, dimension, length) : { [dimension]: length }),
          })
        }
      />
    </Field>
  );

  return (
    <div className={styles.editor}>
      <figure className={styles.figure}>
        <div className={styles.paper}>
          <GraphicImage graphic={graphic} alt={`Aperçu de ${graphic.fileName}`} />
        </div>
        <Note>
          {graphic.fileName} · {graphic.pixelWidth} × {graphic.pixelHeight} px
        </Note>
      </figure>
      <div className={styles.sizes}>
        {sizeField("Largeur d’affichage (px)", "width")}
        {sizeField("Hauteur d’affichage (px)", "height")}
        <Checkbox label="Conserver les proportions" checked={keepRatio} onChange={setKeepRatio} />
      </div>
    </div>
  );
}
