import type { SectionTable } from '../../localeTable'

export const proNotes: SectionTable<'proNotes'> = {
  orderTitle: 'Bestill profesjonelle notater',
  orderDescription: 'En profesjonell notatskriver lager detaljerte notater fra opptaket ditt.',
  featureProNotes: 'Profesjonelle notater',
  turnaround: 'Leveringstid',
  hours: 'timer',
  paidByOrganisation: 'Betalt av organisasjonen',
  paidByOrganisationDescription:
    'Du trenger ikke å betale noe, fordi organisasjonen din allerede har ordnet betalingen.',
  paymentNotice: 'Du blir belastet etter at du har lagt inn bestillingen. Prisen avhenger av lengden på opptaket.',
  placeOrder: 'Legg inn bestilling',
  placing: 'Legger inn bestillingen...',
  orderPlaced: 'Bestillingen er lagt inn!',
  deliveredWithin24: 'Levert innen 24 timer',
  deliveredWithin48: 'Levert innen 48 timer',
  setByOrganisation: 'bestemt av organisasjonen din',
  seePrice: 'Se pris',
  confirmAndPay: 'Bekreft og betal',
  perHour: ' per time',
  minimumOrderNotice:
    'Minste bestillingsbeløp er {{amount}}. Hvis bestillingen din er under dette beløpet, justeres den opp til minstebeløpet.',
  standard: 'Standard',
  express: 'Express',
  totalPrice: 'Totalpris',
  cost: 'Kostnad',
  subtotal: 'Delsum',
}
