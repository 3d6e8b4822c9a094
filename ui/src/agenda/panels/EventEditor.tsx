import { useId } from "react";
import { Button, Checkbox, Field, Note, Select, TextArea, TextInput } from "../../kit";
import { calendarDisplayName } from "../events/calendars";
import { type EventForm, withAllDay } from "../events/eventForm";
import type { EventEditing } from "../events/useEventEditing";
import styles from "./EventEditor.module.css";
import { MomentInput } from "./MomentInput";
import { SidePanel } from "./SidePanel";

function Fields({ form, editing }: { form: EventForm; editing: EventEditing }) {
  const bind = (name: "calendarId" | "title" | "start" | "end" | "location" | "memo") => ({
    value: form[name],
    onChange: (value: string) => editing.setForm({ ...form, [name]: value }),
  });
  const calendars = editing.writableCalendars.map(({ id, name, shared }) => ({
    value: id,
    label: calendarDisplayName(name, shared),
  }));
  return (
    <fieldset className={styles.fields} disabled={editing.saving}>
      <Field label="Agenda">
        <Select options={calendars} disabled={form.resourceId !== null} {...bind("calendarId")} />
      </Field>
      <Field label="Titre">
        <TextInput required autoFocus maxLength={1024} {...bind("title")} />
      </Field>
      <Checkbox
        label="Toute la journée"
        checked={form.allDay}
        onChange={(allDay) => editing.setForm(withAllDay(form, allDay))}
      />
      <Field label="Début">
        <MomentInput allDay={form.allDay} {...bind("start")} />
      </Field>
      <Field label="Fin">
        <MomentInput allDay={form.allDay} {...bind("end")} />
      </Field>
      <Field label="Lieu">
        <TextInput maxLength={2048} {...bind("location")} />
      </Field>
      <Field label="Description">
        <TextArea rows={5} maxLength={20_000} {...bind("memo")} />
      </Field>
    </fieldset>
  );
}

/** Shows nothing while `editing` has no form. */
export function EventEditor({ editing, className }: { editing: EventEditing; className?: string }) {
  const formId = useId();
  const { form, saving } = editing;
  if (!form) return null;

  const cancel = { disabled: saving, onClick: () => editing.setForm(null) };
  const actions = (
    <>
      <Button type="submit" form={formId} variant="primary" disabled={saving} busy={saving}>
        {saving ? "Enregistrement…" : "Enregistrer"}
      </Button>
      <Button {...cancel}>Annuler</Button>
    </>
  );
  return (
    <SidePanel
      label={form.resourceId ? "Modifier l’événement" : "Créer un événement"}
      heading={<h2>{form.resourceId ? "Modifier l’événement" : "Nouvel événement"}</h2>}
      close={{ label: "Annuler", ...cancel }}
      actions={actions}
      className={className}
    >
      <form
        id={formId}
        onSubmit={(event) => {
          event.preventDefault();
          void editing.save();
        }}
      >
        <Fields form={form} editing={editing} />
      </form>
      {form.uid && (
        <Note>La modification s’appliquera à la série récurrente complète si cet événement est récurrent.</Note>
      )}
    </SidePanel>
  );
}
