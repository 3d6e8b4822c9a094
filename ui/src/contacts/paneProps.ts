import type { ContactsVisit } from "./ContactsVisit";
import type { Listing } from "./useListing";

/** What every area of the view is given. */
export interface PaneProps {
  visit: ContactsVisit;
  listing: Listing;
}
