import { BookUser } from "lucide-react";
import { Card, EmptyState, NoResult, Note, Row } from "../kit";
import { useDavData } from "../state";
import { bookInformation } from "./books";
import { diagnose } from "./diagnosis";
import styles from "./EmptyList.module.css";
import type { ContactScope } from "./scopes";

/** Says why the list is empty. */
export function EmptyList({ scope, query }: { scope: ContactScope; query: string }) {
  const data = useDavData();
  if (query) return <NoResult query={query} />;
  if (data.busy) return <EmptyState title="Synchronisation des contacts…" />;
  const { title, detail, books } = diagnose(scope, data);
  if (!books) return <EmptyState icon={BookUser} title={title} detail={detail} />;

  return (
    <Card className={styles.diagnosis} data-selectable>
      <Row title={<strong>{title}</strong>} detail={detail} />
      {books.map((book) => (
        <Row key={book.id} title={book.path || book.name} detail={bookInformation(book)} />
      ))}
      {scope.kind === "all" && data.ignored.length > 0 && (
        <div className={styles.ignored}>
          <p>Collections non synchronisées :</p>
          {data.ignored.map((collection, position) => (
            <Note key={position}>{collection}</Note>
          ))}
        </div>
      )}
    </Card>
  );
}
