import type { SectionTable } from '../../localeTable'

export const proNotes: SectionTable<'proNotes'> = {
  orderTitle: 'Solicitar notas profesionales',
  orderDescription: 'Un redactor profesional creará notas detalladas a partir de tu grabación.',
  featureProNotes: 'Notas profesionales',
  turnaround: 'Plazo de entrega',
  hours: 'horas',
  paidByOrganisation: 'Pagado por la organización',
  paidByOrganisationDescription: 'No tienes que pagar nada, porque tu organización ya se ha hecho cargo del pago.',
  paymentNotice: 'Se te cobrará después de hacer el pedido. El precio depende de la duración de la grabación.',
  placeOrder: 'Hacer pedido',
  placing: 'Haciendo el pedido...',
  orderPlaced: '¡Pedido realizado!',
  deliveredWithin24: 'Entrega en 24 horas',
  deliveredWithin48: 'Entrega en 48 horas',
  setByOrganisation: 'establecido por tu organización',
  seePrice: 'Ver precio',
  confirmAndPay: 'Confirmar y pagar',
  perHour: ' por hora',
  minimumOrderNotice:
    'El importe mínimo de pedido es de {{amount}}. Si tu pedido no llega a ese importe, se ajustará al mínimo.',
  standard: 'Estándar',
  express: 'Express',
  totalPrice: 'Precio total',
  cost: 'Coste',
  subtotal: 'Subtotal',
}
