import type { SectionTable } from '../../localeTable'

export const aiTools: SectionTable<'aiTools'> = {
  processing: 'Traitement...',
  requestFailed: 'La requête IA a échoué. Veuillez réessayer.',
  proofreadDescription: 'Vérifier la grammaire et l’orthographe',
  proofreading: 'Relecture...',
  rewriteShorter: 'Plus court',
  rewriteLonger: 'Plus long',
  rewriteClearer: 'Plus clair',
  rewriteFormal: 'Plus formel',
  rewriteCasual: 'Plus décontracté',
  rewriting: 'Réécriture...',
  define: 'Définir',
  simplify: 'Simplifier',
  regenerate: 'Régénérer',
  writingTools: 'Outils d’écriture',
  proofread: 'Relire',
  rewrite: 'Réécrire',
  accept: 'Accepter',
  resultReady: 'Résultat prêt',
}
