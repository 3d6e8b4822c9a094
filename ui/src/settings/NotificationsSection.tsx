import { Card, Notice, Row, settingStore, Switch, useStore } from "../kit";
import { wording } from "../records";

const TOGGLES = [
  { key: "mail", title: "Nouveaux messages", detail: wording.mailNotificationDetail },
  { key: "reminders", title: "Rappels d’agenda", detail: "Selon les alarmes définies dans chaque rendez-vous." },
  {
    key: "menuBar",
    title: wording.stayInBackgroundTitle,
    detail: "Velmor continue de vérifier le courrier quand la fenêtre est fermée.",
  },
] as const;

const notifications = settingStore("notifications", (stored) => ({
  mail: true,
  reminders: true,
  menuBar: true,
  ...(typeof stored === "object" && stored),
}));

export function NotificationsSection() {
  const toggles = useStore(notifications);
  return (
    <>
      <Card>
        {TOGGLES.map(({ key, title, detail }) => (
          <Row key={key} title={title} detail={detail}>
            <Switch
              label={title}
              checked={toggles[key]}
              onChange={(on) => notifications.set({ ...toggles, [key]: on })}
            />
          </Row>
        ))}
      </Card>
      <Notice variant="plain">
        Maquette : ces réglages sont mémorisés mais ne déclenchent encore aucune notification.
      </Notice>
    </>
  );
}
