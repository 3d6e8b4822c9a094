import { useEffect, useState } from "react";
import { engineStatusText } from "../bridge";
import { Card, Row } from "../kit";
import { wording } from "../records";

export function AboutSection() {
  const [engine, setEngine] = useState("…");
  useEffect(() => {
    engineStatusText().then(setEngine, () => setEngine("indisponible"));
  }, []);
  return (
    <Card data-selectable>
      <Row title={wording.appName} detail="Prototype d’interface · version 0.1.0" />
      <Row title="Moteur" detail={engine} />
      <Row title="Confidentialité" detail="Aucune mesure d’audience, aucune publicité, aucun serveur intermédiaire." />
    </Card>
  );
}
