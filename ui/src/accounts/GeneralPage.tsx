import { Card, Field, Note, Row, Switch, TextInput } from "../kit";
import type { FormPageProps } from "./form";
import styles from "./pages.module.css";
import { READ_ONLY_DETAIL } from "./ReadOnlyPanel";

export function GeneralPage({ form, change }: FormPageProps) {
  return (
    <>
      <div className={styles.pair}>
        <Field label="Nom affiché">
          <TextInput
            placeholder="Camille Martin"
            value={form.displayName}
            onChange={(displayName) => change({ displayName })}
          />
        </Field>
        <Field label="Adresse électronique">
          <TextInput
            type="email"
            required
            placeholder="camille.martin@exemple.fr"
            value={form.email}
            onChange={(email) => change({ email })}
          />
        </Field>
      </div>
      <Card>
        <Row title="Mode consultation (messagerie)" detail={READ_ONLY_DETAIL}>
          <Switch label="Mode consultation" checked={form.readOnly} onChange={(readOnly) => change({ readOnly })} />
        </Row>
      </Card>
      <Note>
        Les serveurs, l’agenda, les contacts et la signature se trouvent dans les sections ci-dessus. « Enregistrer »
        enregistre toutes les sections.
      </Note>
    </>
  );
}
