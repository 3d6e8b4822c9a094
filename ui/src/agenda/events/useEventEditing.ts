import { useState } from "react";
import { type DavCalendar, errorText, type EventOccurrence } from "../../bridge";
import { notify } from "../../kit";
import { saveEvent, useDavData } from "../../state";
import { duplicateForm, editForm, type EventForm, eventToWrite, newEventForm } from "./eventForm";

export const NO_WRITABLE_CALENDAR = "Aucun agenda modifiable n’est disponible.";

/** The state of a view's event editor, which is open while there is a form. */
export interface EventEditing {
  form: EventForm | null;
  saving: boolean;
  writableCalendars: DavCalendar[];
  canCreate: boolean;
  create: (day: Date, hour: number) => void;
  duplicate: (event: EventOccurrence) => void;
  edit: (event: EventOccurrence) => void;
  /** Null closes the editor. */
  setForm: (form: EventForm | null) => void;
  save: () => Promise<void>;
}

export function useEventEditing(onSaved?: () => void): EventEditing {
  const { calendars } = useDavData();
  const [form, setForm] = useState<EventForm | null>(null);
  const [saving, setSaving] = useState(false);
  const writableCalendars = calendars.filter(({ readOnly }) => !readOnly);

  // The form being saved stays, so that a failure finds it as it was typed.
  const open = (next: EventForm) => {
    if (!saving) setForm(next);
  };
  const openNew = (formIn: (calendarId: string) => EventForm, preferredId?: string) => {
    const calendar = writableCalendars.find(({ id }) => id === preferredId) ?? writableCalendars[0];
    if (calendar) open(formIn(calendar.id));
    else notify(NO_WRITABLE_CALENDAR);
  };

  const save = async () => {
    if (!form || saving) return;
    const accountId = calendars.find(({ id }) => id === form.calendarId)?.accountId;
    if (!accountId) return notify("Le compte de cet agenda n’est plus disponible.");
    setSaving(true);
    try {
      await saveEvent(accountId, eventToWrite(form));
      setForm(null);
      onSaved?.();
      notify("Événement enregistré sur le serveur.");
    } catch (error) {
      notify(errorText(error), "error");
    }
    setSaving(false);
  };

  return {
    form,
    saving,
    writableCalendars,
    canCreate: writableCalendars.length > 0,
    create: (day, hour) => openNew((calendarId) => newEventForm(calendarId, day, hour)),
    duplicate: (event) => openNew((calendarId) => duplicateForm(event, calendarId), event.calendarId),
    edit: (event) => open(editForm(event)),
    setForm,
    save,
  };
}
