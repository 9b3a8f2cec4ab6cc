export const search = {
  removeFromHistory: 'Remove "{{term}}" from history',
  previousSearches: 'Previous searches',
}
