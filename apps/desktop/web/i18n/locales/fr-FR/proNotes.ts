import type { SectionTable } from '../../localeTable'

export const proNotes: SectionTable<'proNotes'> = {
  orderTitle: 'Demander des notes professionnelles',
  orderDescription: 'Un preneur de notes professionnel rédigera des notes détaillées à partir de votre enregistrement.',
  featureProNotes: 'Notes professionnelles',
  turnaround: 'Délai de livraison',
  hours: 'heures',
  paidByOrganisation: 'Payé par l’organisation',
  paidByOrganisationDescription:
    'Vous n’avez rien à payer\u00a0: le règlement a déjà été pris en charge par votre organisation.',
  paymentNotice: 'Le montant sera débité après la commande. Le tarif dépend de la durée de l’enregistrement.',
  placeOrder: 'Commander',
  placing: 'Commande en cours...',
  orderPlaced: 'Commande passée\u00a0!',
  deliveredWithin24: 'Livré sous 24\u00a0heures',
  deliveredWithin48: 'Livré sous 48\u00a0heures',
  setByOrganisation: 'défini par votre organisation',
  seePrice: 'Voir le prix',
  confirmAndPay: 'Confirmer et payer',
  perHour: ' par heure',
  minimumOrderNotice:
    'Le montant minimum de commande est de {{amount}}. Si votre commande est inférieure à ce montant, elle sera ajustée au minimum.',
  standard: 'Standard',
  express: 'Express',
  totalPrice: 'Prix total',
  cost: 'Coût',
  subtotal: 'Sous-total',
}
